# Fails the build when a file of src/gui includes a header of a layer above its
# own: core knows neither the unit-button layer nor any screen folder (it hosts
# screens through its host interface and the flows registered with it), the
# unit-button layer knows no screen, the report dialogs know only core, the
# result page knows no flow, and the two flows know nothing of each other (only
# main.cpp names the gripper); the settings screen knows core and the unit
# layer only.
set(layers
  "core|locale|actuator|result|gripper|history|report|settings"
  "locale|actuator|result|gripper|history|report|settings"
  "report|locale|actuator|result|gripper|history|settings"
  "result|actuator|gripper"
  "actuator|gripper"
  "gripper|actuator|history|settings"
  "settings|actuator|result|gripper|history|report")
set(bad "")
foreach(layer IN LISTS layers)
  string(REPLACE "|" ";" parts "${layer}")
  list(POP_FRONT parts folder)
  list(JOIN parts "|" above)
  file(GLOB files "${GUI_DIR}/${folder}/*.h" "${GUI_DIR}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]gui/(${above})/")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " msg)
  message(FATAL_ERROR "src/gui layers include a layer above them:\n  ${msg}")
endif()
