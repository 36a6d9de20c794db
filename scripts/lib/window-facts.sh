# Sourced by the scripts that look for the main window on an X display: load_window_facts BUILD
# builds the window-facts tool of that Linux build (the program's own constants) and sets
# window_title (UTF-8) and result_list_geometry (WIDTHxHEIGHT+LEFT+TOP in the window) from it.
load_window_facts() {  # build-dir
  cmake --build "$1" --target window-facts >/dev/null || return 1
  source <("$1/tools/window-facts/window-facts")
}
