# Database upkeep over a generated regional database: every check of the
# data-quality control, and the upgrade of a build-27 copy. It builds its
# copies with the tests' program environment, so only beside the tests.
if(TARGET kestor_testapp)
  kestor_add_bench(bench_upkeep ${CMAKE_CURRENT_LIST_DIR}/bench_upkeep.cpp
    ${CMAKE_SOURCE_DIR}/tests/service/upgrade_fixture.cpp)
  target_link_libraries(bench_upkeep PRIVATE kestor_service kestor_testapp kestor_schema)
endif()
