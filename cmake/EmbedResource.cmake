# embed_resource(<input file> <output .cpp> <C++ symbol>)
# Writes the file's bytes as `extern const unsigned char SYMBOL[]` and
# `extern const int SYMBOL_size` in namespace TVX::resources.
function(embed_resource input output symbol)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake"
    VERBATIM)
endfunction()
