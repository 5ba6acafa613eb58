# Fails the build when a file of the render library includes a widget, chart or
# printing header: the command line uses it without any of them.
file(GLOB_RECURSE files "${RENDER_DIR}/*.h" "${RENDER_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets|QtCharts|QtPrintSupport|QWidget|QApplication|QDialog|QPrinter|QPrintDialog|QPrintPreview|QChart|QLineSeries|QValueAxis|gui/)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " msg)
  message(FATAL_ERROR "src/render must stay free of widget, chart and printing headers:\n  ${msg}")
endif()
