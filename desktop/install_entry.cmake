# Runs at install time: writes the menu entry with Exec naming the installed
# program by its full path, so that the entry starts it whether or not the
# prefix's bin folder is on the PATH (~/.local/bin often is not).
# Needs LANQING_ENTRY_SOURCE, LANQING_ENTRY_DIR and LANQING_BIN_DIR.
set(program "${CMAKE_INSTALL_PREFIX}/${LANQING_BIN_DIR}/lanqing")
if(IS_ABSOLUTE "${LANQING_BIN_DIR}")
    set(program "${LANQING_BIN_DIR}/lanqing")
endif()
# One quoted argument: backslash, quote, backquote and dollar escaped, the
# percent sign doubled; then the backslashes doubled once more, as the
# entry's string values are read.
string(REPLACE "\\" "\\\\" quoted "${program}")
foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")

file(READ "${LANQING_ENTRY_SOURCE}" entry)
string(REGEX REPLACE "\nExec=lanqing " "\nExec=\"${quoted}\" " entry "${entry}")
get_filename_component(name "${LANQING_ENTRY_SOURCE}" NAME)
set(folder "${LANQING_ENTRY_DIR}")
if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
endif()
set(target "$ENV{DESTDIR}${folder}/${name}")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
