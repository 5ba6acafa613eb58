# Copies the language files and the help pages into the program folder.
file(GLOB xml "${SRC}/Language/*.xml")
file(MAKE_DIRECTORY "${DST}/Language")
foreach(f IN LISTS xml)
  file(COPY "${f}" DESTINATION "${DST}/Language")
endforeach()
file(REMOVE_RECURSE "${DST}/HELP")
file(COPY "${SRC}/HELP" DESTINATION "${DST}" PATTERN ".keep" EXCLUDE)
