# cmake -DSOURCE=... -DOUTPUT=... -P notepad_text.cmake: a UTF-8 text as Notepad shows it
# whatever the system's code page: a byte order mark first and CR LF line ends.
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
