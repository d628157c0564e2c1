#!/usr/bin/env bash
# Typing in the running program: a click with the text tool on an empty page places a text box
# that takes the keys typed from the keyboard; a click into it places the caret again, and End
# and Backspace edit it; a click with the text-field tool places a field with its dotted frame
# that takes keys as well. Everything is checked on the view window's pixels, each time with the
# text left (another tool chosen), so that neither the caret nor the editing frame is in the
# picture. In the text box then: selection, the clipboard, undo and redo, a second line.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_STYLEBAR_TEXTMODE ID_STYLEBAR_TEXT_FIELDS_MODE

e2e_make_program_folder
e2e_reset_registry

# inked SHOT GEOMETRY: the area's pixels that are not white.
inked() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -vc "#FFFFFF\|^#"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2" && mouse press "$1" "$2" && mouse release "$1" "$2"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "cannot type $1"; }
tool() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; e2e_idle; }
# Leaves the text being edited: a click far away on the page (which starts a new, empty one there).
leave() { click 400 400; e2e_idle; }

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle

# The click point is the first line's bottom-left corner: a 12-point line at 96 dots per inch
# takes about 19 pixels above it, and five capital letters about 50 to the right. While the text
# is being edited, a header strip (about 17 pixels wide) lies left of it: once it is gone, the
# text has been left and repainted.
LINE=160x26+46+56
HEADER=12x16+32+63
e2e_shot "$VIEW" empty
e2e_assert_eq "$(inked empty $LINE)" "0" "the page is white where the text goes"

tool $ID_STYLEBAR_TEXTMODE
click 50 80
e2e_idle
keys "HHHHH"
e2e_idle
leave
typed() { e2e_shot "$VIEW" typed && test "$(inked typed $HEADER)" -eq 0 && test "$(e2e_darks typed $LINE)" -gt 40; }
e2e_eventually 10 typed || e2e_fail "the typed letters are not on the page ($(e2e_darks typed $LINE) black pixels)"
five=$(e2e_darks typed $LINE)
e2e_assert_eq "$(inked typed 160x60+46+90)" "0" "nothing below the line"
e2e_assert_eq "$(inked typed 30x26+170+56)" "0" "nothing right of the five letters"

# A click into the text makes it the text being edited again; End and two Backspaces leave three
# letters of the five.
tool $ID_STYLEBAR_TEXTMODE
click 60 72
e2e_idle
keys "{END}{BS}{BS}"
e2e_idle
leave
edited() { e2e_shot "$VIEW" edited && test "$(inked edited $HEADER)" -eq 0 && test "$(e2e_darks edited $LINE)" -lt "$five"; }
e2e_eventually 10 edited || e2e_fail "End and Backspace did not shorten the text"
three=$(e2e_darks edited $LINE)
e2e_assert_ok "three letters of five are left ($three of $five black pixels)" \
  test $((three * 5)) -ge $((five * 2)) -a $((three * 5)) -le $((five * 4))

# The text-field tool: a frame one line high and three line heights wide (about 19 by 57 pixels)
# at the click, shown with its dotted outline 5 pixels outside it when left, and the letters
# typed inside it. Its header strip, 24 pixels wide, ends 8 pixels left of the frame.
FIELD=40x16+51+161
FIELD_HEADER=16x14+22+163
tool $ID_STYLEBAR_TEXT_FIELDS_MODE
click 50 160
e2e_idle
keys "HH"
e2e_idle
leave
field() { e2e_shot "$VIEW" field && test "$(inked field $FIELD_HEADER)" -eq 0 && test "$(e2e_darks field $FIELD)" -gt 15; }
e2e_eventually 10 field || e2e_fail "the letters typed into the field are not shown ($(e2e_darks field $FIELD))"
e2e_assert_ok "the field's outline is drawn left of its text" test "$(inked field 1x14+45+162)" -gt 2
e2e_assert_eq "$(e2e_darks field $LINE)" "$three" "the text box above is unchanged"

# Selection, clipboard, undo and redo in the text box: Shift+Home selects its three letters and
# Ctrl+C copies them; End and Ctrl+V twice make it nine letters, Ctrl+Z takes the last paste back
# and Ctrl+Y brings it again; Ctrl+X of everything moves the letters to the clipboard (the empty
# text shows its empty-line mark) and Ctrl+V puts them back; Enter and two letters add a second
# line.
# letters_now NAME: the text left, a shot taken, its black pixels on the first line.
letters_now() { leave; e2e_shot "$VIEW" "$1"; e2e_darks "$1" $LINE; }
# edit KEYS [X]: the text box made the text being edited by a click at (X, 72), X 60 unless
# given, then the keys.
edit() { tool $ID_STYLEBAR_TEXTMODE; click "${2:-60}" 72; e2e_idle; keys "$1"; e2e_idle; }
clip() { gt clipboard-get --format 1 --out "$(e2e_winpath "$E2E_TMP")\\clip.txt" >/dev/null && tr -d '\0' <"$E2E_TMP/clip.txt"; }
edit "{END}+{HOME}^c"
e2e_assert_eq "$(clip)" "HHH" "Shift+Home and Ctrl+C copy the line's three letters"
edit "{END}^v^v"
nine=$(letters_now pasted)
e2e_assert_ok "two pastes make nine letters ($nine against $three black pixels)" \
  test $((nine * 10)) -ge $((three * 25)) -a $((nine * 10)) -le $((three * 35))
edit "^z"
six=$(letters_now undone)
e2e_assert_ok "Ctrl+Z takes the last paste back ($six)" test $((six * 10)) -ge $((three * 17)) -a $((six * 10)) -le $((three * 23))
edit "^y"
e2e_assert_eq "$(letters_now redone)" "$nine" "Ctrl+Y brings it again"
edit "{END}+{HOME}^x"
e2e_assert_eq "$(clip)" "HHHHHHHHH" "Ctrl+X puts the nine letters on the clipboard"
cut=$(letters_now cut)
e2e_assert_ok "and takes them from the page (the empty line's mark is left: $cut)" test "$cut" -lt "$three"
# The empty text is as narrow as its mark: the click goes onto the mark.
edit "^v" 52
e2e_assert_eq "$(letters_now back)" "$nine" "Ctrl+V puts them back"
e2e_assert_eq "$(inked back 160x20+46+82)" 0 "nothing on a second line yet"
edit "{END}{ENTER}HH"
leave
e2e_shot "$VIEW" two
e2e_assert_ok "Enter and two letters make a second line" test "$(e2e_darks two 160x20+46+82)" -gt 15
e2e_close_app_discarding

e2e_finish
