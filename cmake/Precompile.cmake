# Precompiled headers: the system's and the standard library's headers (and the framework's, for
# the code built on it) take most of a source file's compile time, and nearly every source includes
# them. pressline_precompile(TARGET [FRAMEWORK] [TESTS]) gives TARGET one precompiled header of
# them: with FRAMEWORK also the framework's headers, with TESTS also GoogleTest's.
function(pressline_precompile target)
  set(headers <windows.h> <commctrl.h> <commdlg.h> <shellapi.h> <ole2.h> <oleauto.h>
              <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <string>
              <vector>)
  if("FRAMEWORK" IN_LIST ARGN)
    list(APPEND headers "${PROJECT_SOURCE_DIR}/framework/include/fw.h")
  endif()
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
