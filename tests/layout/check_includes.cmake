# Checks the include rules of pressapp/README.md ("Who may include whom"): each #include "X.h" of
# a file in a folder of pressapp/ (ROOT) must name a header of the same folder, of a folder the
# folder may include, or one of the headers the folder may include by name. A *Links.cpp file
# holds a class's calls that go up and may include anything. The files that break a rule today
# are listed below, as in the README; the check fails on a break not listed and on a listed one
# that is gone, so that the list (and the README's) stays true.
# LAYERS names the layers beside the program (a list of folders): none of them may include a
# header of the program.
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "ROOT must name the pressapp folder")
endif()

set(_bars_and_dialogs document view objects image formats DBImport base res)
set(allowed_app "*")
set(allowed_bars ${_bars_and_dialogs})
set(allowed_dialogs ${_bars_and_dialogs})
set(allowed_output ${_bars_and_dialogs})
set(allowed_view document objects view/tools image formats base res)
set(allowed_document objects image DBImport formats base res)
set(allowed_objects formats image DBImport base)
set(allowed_view/tools base)
set(allowed_image base res)
set(allowed_DBImport base res)
set(allowed_formats "-")  # nothing of the program
set(allowed_base "-")
set(allowed_res "-")
# Headers of other folders a folder may include by name.
set(named_bars MainFrm.h Leafmark.h)
set(named_dialogs MainFrm.h Leafmark.h)
set(named_output MainFrm.h Leafmark.h)
set(named_objects ViewHandle.h)

# Breaks of today, "file|header" (the README's list).
set(known_breaks
  "document/LeafmarkDocMail.cpp|SelectDocOrPage.h"
  "document/LeafmarkDocExport.cpp|SelectDocOrPage.h"
  "document/LeafmarkDocExport.cpp|JPEGOptions.h"
  "view/LeafmarkViewImage.cpp|ImageResolution.h"
  "view/LeafmarkViewImage.cpp|ResizeDlg.h"
  "bars/PagesBar.cpp|ChildFrm.h"
  "bars/TemplatesBar.cpp|NewDocTemplateDlg.h"
  "image/LMyBitmap.cpp|MainFrm.h"
  "image/LMultiTwain.cpp|Leafmark.h"
  "view/tools/CropTool.cpp|LeafmarkView.h"
  "view/tools/RefPointTool.cpp|LeafmarkView.h")

# The names of the headers a source includes with quotes, in `out`.
function(included_headers path out)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    list(APPEND names "${name}")
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Every header of the program and its folder.
file(GLOB_RECURSE headers RELATIVE "${ROOT}" "${ROOT}/*.h")
foreach(h ${headers})
  get_filename_component(name "${h}" NAME)
  get_filename_component(dir "${h}" DIRECTORY)
  if(DEFINED folder_of_${name})
    message(FATAL_ERROR "two headers named ${name}: ${folder_of_${name}} and ${dir}")
  endif()
  set(folder_of_${name} "${dir}")
endforeach()

set(breaks)
set(unknown_folders)
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.h")
foreach(src ${sources})
  get_filename_component(dir "${src}" DIRECTORY)
  get_filename_component(name "${src}" NAME)
  if(NOT DEFINED allowed_${dir})
    list(APPEND unknown_folders "${dir}")
    continue()
  endif()
  if(allowed_${dir} STREQUAL "*" OR name MATCHES "Links\\.cpp$")
    continue()
  endif()
  included_headers("${ROOT}/${src}" included)
  foreach(header ${included})
    if(NOT DEFINED folder_of_${header})
      continue()  # the framework's, a layer beside the program, or the system's
    endif()
    set(target "${folder_of_${header}}")
    if(target STREQUAL dir)
      continue()
    endif()
    list(FIND allowed_${dir} "${target}" at)
    list(FIND named_${dir} "${header}" named)
    if(at EQUAL -1 AND named EQUAL -1)
      list(APPEND breaks "${src}|${header}")
    endif()
  endforeach()
endforeach()

# The layers beside the program: a header named as one of the program's that the layer does not
# have itself is the program's.
foreach(layer ${LAYERS})
  if(NOT IS_DIRECTORY "${layer}")
    message(FATAL_ERROR "no layer ${layer}")
  endif()
  file(GLOB_RECURSE own RELATIVE "${layer}" "${layer}/*.h")
  set(own_names)
  foreach(h ${own})
    get_filename_component(name "${h}" NAME)
    list(APPEND own_names "${name}")
  endforeach()
  file(GLOB_RECURSE layer_sources "${layer}/*.cpp" "${layer}/*.h" "${layer}/*.c")
  foreach(src ${layer_sources})
    included_headers("${src}" included)
    foreach(header ${included})
      list(FIND own_names "${header}" mine)
      if(DEFINED folder_of_${header} AND mine EQUAL -1)
        list(APPEND breaks "${src}|${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(failed FALSE)
if(unknown_folders)
  list(REMOVE_DUPLICATES unknown_folders)
  message(SEND_ERROR "folders without include rules (add them to the README and here): ${unknown_folders}")
  set(failed TRUE)
endif()
# Reports each entry of the list named `items` that the list named `others` lacks.
function(report_missing items others join suffix)
  foreach(b ${${items}})
    list(FIND ${others} "${b}" at)
    if(at EQUAL -1)
      string(REPLACE "|" "${join}" text "${b}")
      message(SEND_ERROR "${text}${suffix}")
      set(failed TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
report_missing(breaks known_breaks " includes " ", which its folder may not include")
report_missing(known_breaks breaks " no longer includes " ": take it off the list of breaks (here and in the README)")
if(failed)
  message(FATAL_ERROR "pressapp's include rules are broken")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep the include rules")
