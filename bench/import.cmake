# The register import: a 200,000-record entrepreneurs' file into a staging database.
kestor_add_bench(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE kestor_organisations kestor_schema Qt6::Core)
