# The built-in catalogue tables: program tables written at build time from
# data/catalogues (and the charts of data/scripts) by WriteCatalogueTables.cmake and compiled into `target`.
function(koru2_catalogue_tables target)
  set(data ${CMAKE_SOURCE_DIR}/data/catalogues)
  set(script ${CMAKE_SOURCE_DIR}/tools/catalogues/WriteCatalogueTables.cmake)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/BuiltInCatalogueTables.cpp)
  file(GLOB tables CONFIGURE_DEPENDS ${data}/*.tsv)
  list(APPEND tables ${CMAKE_SOURCE_DIR}/data/scripts/charts.tsv ${CMAKE_SOURCE_DIR}/data/scripts/reuse.tsv)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -DDATA=${data} -DOUT=${out} -P ${script}
                     DEPENDS ${tables} ${script}
                     COMMENT "Writing the built-in catalogue tables"
                     VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
