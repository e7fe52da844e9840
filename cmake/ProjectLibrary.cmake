# add_project_library(name DIR LIBS ...): a static library from every .cpp in the folder,
# with the project root as include root, exported as rgn::<name>. A folder without
# sources yet becomes an interface library, so the tree always configures.
function(add_project_library name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(rgn_${name} STATIC ${srcs})
    target_include_directories(rgn_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(rgn_${name} PUBLIC ${L_LIBS})
  else()
    add_library(rgn_${name} INTERFACE)
    target_include_directories(rgn_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(rgn_${name} INTERFACE ${L_LIBS})
  endif()
  add_library(rgn::${name} ALIAS rgn_${name})
endfunction()
