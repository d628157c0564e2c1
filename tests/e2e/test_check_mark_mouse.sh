#!/usr/bin/env bash
# Check marks in the running program: the check-mark tool places a checked box where the page
# is clicked, a click on the box clears its tick and another brings it back, a drag by its
# inside moves it and a drag by its corner makes it larger. Everything is checked on the view
# window's pixels.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_DRAWINGTOOLS_CHECKMARK

e2e_make_program_folder
e2e_reset_registry

mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_DRAWINGTOOLS_CHECKMARK --wait >/dev/null

e2e_shot "$VIEW" empty
e2e_assert_eq "$(e2e_darks empty 40x40+40+40)" "0" "the page is white where the box goes"
# The box is 20 pixels square at the screen's 96 dots per inch: (50, 50) to (70, 70). Its tick
# lies inside, 3 pixels in from every side; the area inside stays clear of the dotted frame
# and the handles.
mouse move 50 50
mouse press 50 50
mouse release 50 50
e2e_idle
placed() { e2e_shot "$VIEW" placed && test "$(e2e_darks placed 10x10+55+55)" -gt 3; }
e2e_eventually 10 placed || e2e_fail "no checked box where the page was clicked"
e2e_assert_ok "the frame is drawn at the left" test "$(e2e_darks placed 1x16+50+52)" -gt 2
e2e_assert_eq "$(e2e_darks placed 40x40+80+80)" "0" "nothing beside it"

mouse move 60 60
mouse press 60 60
mouse release 60 60
e2e_idle
cleared() { e2e_shot "$VIEW" cleared && test "$(e2e_darks cleared 10x10+55+55)" -eq 0; }
e2e_eventually 10 cleared || e2e_fail "a click on the box did not clear its tick"
mouse press 60 60
mouse release 60 60
e2e_idle
again() { e2e_shot "$VIEW" again && test "$(e2e_darks again 10x10+55+55)" -gt 3; }
e2e_eventually 10 again || e2e_fail "a second click did not bring the tick back"

mouse press 60 60
mouse move 80 70 --held
mouse move 100 90 --held
mouse release 100 90
e2e_idle
moved() { e2e_shot "$VIEW" moved && test "$(e2e_darks moved 10x10+95+95)" -gt 3; }
e2e_eventually 10 moved || e2e_fail "the box did not follow the drag"
e2e_assert_eq "$(e2e_darks moved 10x10+55+55)" "0" "the old place is clear"

# Its lower right corner, now at (110, 110), dragged 20 pixels down and right: the box is 40
# pixels square, its frame's right edge at x = 130, and its tick still checked.
e2e_assert_eq "$(e2e_darks moved 3x30+128+95)" "0" "nothing yet where the larger box's right edge goes"
mouse move 109 109
mouse press 109 109
mouse move 119 119 --held
mouse move 129 129 --held
mouse release 129 129
e2e_idle
resized() { e2e_shot "$VIEW" resized && test "$(e2e_darks resized 3x30+128+95)" -gt 2; }
e2e_eventually 10 resized || e2e_fail "the dragged corner did not make the box larger"
e2e_assert_ok "the larger box keeps its tick" test "$(e2e_darks resized 10x10+105+105)" -gt 3
e2e_close_app_discarding

e2e_finish
