# Writes the user manual from its source with the program's version in it:
# cmake -DSOURCE=... -DTARGET=... -DOMBRELIS_VERSION=... -P UserManual.cmake
configure_file("${SOURCE}" "${TARGET}" @ONLY)
