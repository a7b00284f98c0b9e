# Writes the matrices' text file IN into the C++ source OUT as a string, so that the program
# carries the file and never reads it at run time. Run by the build (cmake -P), on the build
# machine also in a cross build.
if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "usage: cmake -DIN=matrices.txt -DOUT=source.cpp -P embed_text.cmake")
endif()
file(READ "${IN}" text)
cmake_path(GET IN FILENAME name)
set(delimiter "kw_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} enthält \")${delimiter}\"\" und lässt sich so nicht einbetten")
endif()
file(WRITE "${OUT}.tmp"
  "// Made by the build from ${name}; edit that file, not this one.\n"
  "#include \"generation/system_matrices.h\"\n\n"
  "namespace kw::system_matrices {\n\n"
  "std::string_view embeddedText() {\n"
  "  static constexpr char kText[] = R\"${delimiter}(${text})${delimiter}\";\n"
  "  return {kText, sizeof(kText) - 1};\n"
  "}\n\n"
  "}  // namespace kw::system_matrices\n")
file(RENAME "${OUT}.tmp" "${OUT}")
