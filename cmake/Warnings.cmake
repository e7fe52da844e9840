# Stricter warnings for the program's own code, target by target (tests, benchmarks and
# fuzz targets keep -Wall -Wextra: gtest's parameter-name lambdas shadow its own names).
#   -Wshadow -Wconversion  every library and program of the tree: a narrowing or a hidden
#                          name is spelled out or renamed, the value shown to fit
#   -Wsign-conversion      the layers that index tables with numbers from outside (file
#                          numbers, picture headers and palettes, .rgp fields, command
#                          lines); left off in scan/, whose bit-exact kernels mix int and
#                          unsigned masks on purpose and index only by their own counters
# The lists are explicit: a renamed target breaks the configure step. gcc's reading of
# the flags is the one measured; clang's -Wconversion takes in sign conversions too, so
# the fuzz build (clang) keeps the common set.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()
set(rgn_strict_targets
  rgn_image rgn_win32 rgn_forms rgn_qt rgn_x11 rgn_rgnfile rgn_scan rgn_shape rgn_dialogs
  rgn_export rgn_app rgn_cli rgnform shaper dialogdemo
)
set(rgn_sign_targets rgn_image rgn_forms rgn_rgnfile rgn_export rgn_cli)
foreach(target IN LISTS rgn_strict_targets)
  target_compile_options(${target} PRIVATE -Wshadow -Wconversion)
endforeach()
foreach(target IN LISTS rgn_sign_targets)
  target_compile_options(${target} PRIVATE -Wsign-conversion)
endforeach()
