# Delay-import libraries: a program linked with one binds the library's functions on their first
# call instead of loading the library before its entry point (binutils' dlltool --output-delaylib
# and MinGW's __delayLoadHelper2). A .def file lists the functions with their 32-bit stack sizes
# ("Name@8"); the 64-bit build drops those, the 32-bit build imports the plain names (--kill-at).
find_program(PRESSLINE_DLLTOOL ${PRESSLINE_TARGET}-w64-mingw32-dlltool REQUIRED)

# pressline_delay_library(VAR DEF): builds lib<name>_delay.a from DEF (named after its library)
# and sets VAR to its path; targets linking it depend on the target pressline_delay_<name>.
function(pressline_delay_library var def)
  get_filename_component(name ${def} NAME_WE)
  file(READ ${def} text)
  set(kill)
  if(PRESSLINE_TARGET STREQUAL "x86_64")
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
  else()
    set(kill --kill-at)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/delayload)
  # Written only when it changes, so that a configure run relinks nothing.
  set(old)
  if(EXISTS ${dir}/${name}.def)
    file(READ ${dir}/${name}.def old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${dir}/${name}.def "${text}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set(lib ${dir}/lib${name}_delay.a)
  if(NOT TARGET pressline_delay_${name})
    add_custom_command(OUTPUT ${lib}
      COMMAND ${PRESSLINE_DLLTOOL} ${kill} --input-def ${dir}/${name}.def --output-delaylib ${lib}
      DEPENDS ${dir}/${name}.def VERBATIM)
    add_custom_target(pressline_delay_${name} DEPENDS ${lib})
  endif()
  set(${var} ${lib} PARENT_SCOPE)
endfunction()

# pressline_link_delayed(TARGET DEF...): TARGET loads the libraries of the DEF files on first use.
# The delay libraries come right after the target's own libraries on the link line, ahead of the
# ordinary import libraries the layers and the compiler's defaults bring in.
function(pressline_link_delayed target)
  foreach(def ${ARGN})
    pressline_delay_library(lib ${def})
    get_filename_component(name ${def} NAME_WE)
    add_dependencies(${target} pressline_delay_${name})
    target_link_libraries(${target} PRIVATE ${lib})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${lib})
  endforeach()
endfunction()
