file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.\n"
"namespace TVX::resources {\n"
"extern const unsigned char ${SYMBOL}[] = {${array}};\n"
"extern const int ${SYMBOL}_size = ${size};\n"
"}\n")
