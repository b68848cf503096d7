# orva_bytes_array(FILE NAME OUT): sets OUT to the C++ definition of
# `constexpr unsigned char NAME[]` holding FILE's bytes, for the scripts that
# build files into the programs.
function(orva_bytes_array file name out)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    set(${out} "constexpr unsigned char ${name}[] = {\n    ${bytes}\n};\n" PARENT_SCOPE)
endfunction()
