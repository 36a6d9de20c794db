# Sourced by the scripts that look for the windows on an X display: load_window_facts BUILD
# builds the window-facts tool of that Linux build (the programs' own constants) and sets
# window_title (UTF-8), result_list_geometry (WIDTHxHEIGHT+LEFT+TOP in the window) and
# batch_window_title (the batch window's, before its progress) from it.
load_window_facts() {  # build-dir
  cmake --build "$1" --target window-facts >/dev/null || return 1
  source <("$1/tools/window-facts/window-facts")
}
