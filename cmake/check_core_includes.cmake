# Run as a script: fails when one of FILES includes a header outside ALLOWED that is not part
cmake_minimum_required(VERSION 3.25)
# of the C++ standard library (the headers that including every standard header pulls in).
# Inputs: CXX, ROOT (include root), ALLOWED (folder of allowed project headers), FILES
# ("|"-separated), WORK (scratch folder), STAMP (written on success, optional).
string(REPLACE "|" ";" FILES "${FILES}")

set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
  condition_variable coroutine deque exception execution filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
  locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
  ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
  cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

function(dependencies_of source out)
  execute_process(
    COMMAND ${CXX} -std=c++20 -x c++ -I${ROOT} -M ${source}
    OUTPUT_VARIABLE deps ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${source} does not preprocess:\n${errors}")
  endif()
  string(REPLACE "\\\n" " " deps "${deps}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" deps "${deps}")
  set(real "")
  foreach(dep IN LISTS deps)
    if(dep STREQUAL "")
      continue()
    endif()
    get_filename_component(dep "${dep}" REALPATH)
    list(APPEND real "${dep}")
  endforeach()
  set(${out} "${real}" PARENT_SCOPE)
endfunction()

set(probe ${WORK}/standard_library_probe.cpp)
set(text "")
foreach(h IN LISTS standard_headers)
  string(APPEND text "#if __has_include(<${h}>)\n#include <${h}>\n#endif\n")
endforeach()
file(WRITE ${probe} "${text}")
dependencies_of(${probe} standard)

get_filename_component(ALLOWED "${ALLOWED}" REALPATH)
set(violations "")
foreach(file IN LISTS FILES)
  get_filename_component(file "${file}" REALPATH)
  dependencies_of(${file} deps)
  foreach(dep IN LISTS deps)
    if(dep STREQUAL file OR dep IN_LIST standard)
      continue()
    endif()
    string(FIND "${dep}" "${ALLOWED}/" at)
    if(at EQUAL 0)
      continue()
    endif()
    string(APPEND violations "  ${file} includes ${dep}, which is not part of the C++ standard library\n")
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "core may use the C++ standard library only:\n${violations}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
