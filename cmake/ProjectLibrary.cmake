# add_project_library(name SOURCES a.cpp ... [LIBS rgn::x ...]): a static library of the
# listed sources of the folder, with the project root as include root, exported as
# rgn::<name>. Sources are listed, never globbed: a missing or renamed file breaks the
# configure step instead of silently dropping code.
function(add_project_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT L_SOURCES)
    message(FATAL_ERROR "add_project_library(${name}): no SOURCES listed")
  endif()
  add_library(rgn_${name} STATIC ${L_SOURCES})
  target_include_directories(rgn_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(rgn_${name} PUBLIC ${L_LIBS})
  add_library(rgn::${name} ALIAS rgn_${name})
endfunction()
