# Writes OUT, a C++ source holding the text of each file of FILES (a |-list) as a byte array, with a
# function NAME(std::string_view file name) -> std::string_view (empty for a name it does not hold). Run
# with cmake -P at build time, so a changed file is built in again.
# FILES comes as a |-list: a ;-list would be split by the shell that runs the command.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(entries "")
set(index 0)
foreach(file ${FILES})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name ${file} NAME)
  string(APPEND body "const unsigned char kText${index}[] = {${bytes}0};\n")
  string(APPEND entries "        {\"${name}\", std::string_view(reinterpret_cast<const char*>(kText${index}), sizeof kText${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.new "// Made by cmake/EmbedTexts.cmake from ${DIR}: do not edit.\n#include <string_view>\n#include <utility>\n\nnamespace {\n${body}} // namespace\n\nstd::string_view ${NAME}(std::string_view name) {\n    static const std::pair<std::string_view, std::string_view> kFiles[] = {\n${entries}        {\"\", \"\"}};\n    for (const auto& [file, text] : kFiles) {\n        if (!file.empty() && file == name) {\n            return text;\n        }\n    }\n    return {};\n}\n")
# Only a changed text touches the source, so nothing is rebuilt for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
