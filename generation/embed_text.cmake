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
# Pieces of at most 60,000 bytes, cut after a line: compilers need not take longer literals.
set(parts "")
string(LENGTH "${text}" left)
while(left GREATER 0)
  if(left GREATER 60000)
    string(SUBSTRING "${text}" 0 60000 piece)
    string(FIND "${piece}" "\n" cut REVERSE)
    math(EXPR cut "${cut} + 1")
    string(SUBSTRING "${text}" 0 ${cut} piece)
  else()
    set(piece "${text}")
    set(cut ${left})
  endif()
  string(APPEND parts "      R\"${delimiter}(${piece})${delimiter}\",\n")
  string(SUBSTRING "${text}" ${cut} -1 text)
  string(LENGTH "${text}" left)
endwhile()
file(WRITE "${OUT}.tmp"
  "// Made by the build from ${name}; edit that file, not this one.\n"
  "#include <string>\n\n"
  "#include \"generation/system_matrices.h\"\n\n"
  "namespace kw::system_matrices {\n\n"
  "std::string_view embeddedText() {\n"
  "  static constexpr std::string_view kParts[] = {\n"
  "${parts}"
  "  };\n"
  "  static const std::string kText = [] {\n"
  "    std::string all;\n"
  "    for (std::string_view part : kParts) all += part;\n"
  "    return all;\n"
  "  }();\n"
  "  return kText;\n"
  "}\n\n"
  "}  // namespace kw::system_matrices\n")
file(RENAME "${OUT}.tmp" "${OUT}")
