# The skin pictures of voxa_core, rendered at build time from src/gui/core/skin/*.svg
# into 32-bit bitmaps with alpha and compiled in as the resources :/skin/<name>.bmp,
# so that the program needs no SVG renderer when it starts. Included by
# src/gui/CMakeLists.txt after voxa_core is defined.
file(GLOB SKIN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/gui/core/skin/*.svg)
list(SORT SKIN_SOURCES)
set(SKIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/skin)
set(SKIN_BITMAPS "")
foreach(svg IN LISTS SKIN_SOURCES)
  get_filename_component(name ${svg} NAME_WLE)
  list(APPEND SKIN_BITMAPS ${SKIN_DIR}/${name}.bmp)
endforeach()

# One run renders them all: the tool's start-up costs more than a picture.
add_custom_command(
  OUTPUT ${SKIN_BITMAPS}
  COMMAND krv-renderimg --alpha ${SKIN_DIR} ${SKIN_SOURCES}
  DEPENDS krv-renderimg ${SKIN_SOURCES}
  COMMENT "Rendering the skin pictures"
  VERBATIM)

# Stored uncompressed, so that a picture is decoded straight from the program image.
qt_add_resources(voxa_core skin_bitmaps
  PREFIX /skin
  BASE ${SKIN_DIR}
  FILES ${SKIN_BITMAPS}
  OPTIONS --no-compress)
