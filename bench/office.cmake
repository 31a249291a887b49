# Filling the shared act (.docx) and report (.xlsx) through the Word/Excel routines.
kestor_add_bench(bench_office bench_office.cpp)
target_link_libraries(bench_office PRIVATE kestor_office Qt6::Core)
target_compile_definitions(bench_office PRIVATE KESTOR_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared")
