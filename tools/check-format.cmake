# The formatting check: cmake -DROOT=<source folder> -DCLANG_FORMAT=<clang-format> -P this.
#
# Every C++ source and header of the project's folders must be as clang-format leaves it under the
# project's .clang-format. The files are found when the check runs, so a file added since the build was
# configured is checked too. Fails with the list of files that are off and the command that mends them.
cmake_minimum_required(VERSION 3.25)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found when the build was configured (tools/install-packages.sh "
                      "installs it); reconfigure after installing it")
endif()
if(NOT EXISTS ${ROOT}/.clang-format)
  message(FATAL_ERROR "no .clang-format in ${ROOT}")
endif()

# Every top-level folder but the build trees and hidden ones, so a new room is checked without a word.
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(folders)
foreach(d ${tops})
  if(IS_DIRECTORY ${ROOT}/${d} AND NOT d MATCHES "^(build|\\.)")
    list(APPEND folders ${d})
  endif()
endforeach()
set(patterns)
foreach(d ${folders})
  foreach(ext cpp h hpp cc)
    list(APPEND patterns ${ROOT}/${d}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${patterns})
list(SORT files)
list(LENGTH files n)
if(n EQUAL 0)
  message(FATAL_ERROR "no C++ sources under ${ROOT}")
endif()

# One run over every file; with --dry-run -Werror clang-format names each file that would change.
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted" hits "${err}")
  set(unformatted)
  foreach(h ${hits})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" f "${h}")
    list(APPEND unformatted ${f})
  endforeach()
  if(unformatted)
    list(REMOVE_DUPLICATES unformatted)
    list(JOIN unformatted "\n  " shown)
    list(JOIN unformatted " " args)
    message(FATAL_ERROR "${n} files checked; these are not formatted as .clang-format asks:\n  ${shown}\n"
                        "Mend them with: clang-format -i ${args}")
  endif()
  message(FATAL_ERROR "clang-format failed (exit ${rc}):\n${err}")
endif()
message(STATUS "${n} files formatted as .clang-format asks")
