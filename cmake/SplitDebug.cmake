# Debug information beside the program instead of inside it. GNU ld gives the .debug_* sections
# of a PE file addresses inside the image, so Windows (and Wine, which copies every section of an
# image whose file alignment is below the page size) maps tens of megabytes of them at every
# start. The program file keeps its code and a .gnu_debuglink naming NAME.debug, where gdb and
# winedbg find the symbols.
find_program(PRESSLINE_OBJCOPY ${PRESSLINE_TARGET}-w64-mingw32-objcopy REQUIRED)

# pressline_split_debug(TARGET): after each link, TARGET's debug sections move to <file>.debug.
function(pressline_split_debug target)
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PRESSLINE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${PRESSLINE_OBJCOPY} --strip-debug --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
endfunction()
