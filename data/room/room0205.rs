# File 205 of the script archive: the room's data file, not a script. The
# room reads its first word, the number of the room's scripts; the words
# after it name them: the start-up script, the sixteen idle scripts and the
# event scripts of the conditions the start-up script sets.
word 20
word 206
word 216 217 218 219 220 221 222
word 223 224 225 226 227 228 229 230 231
word 232 233 234
