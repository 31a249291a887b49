# A grid export of a few hundred thousand rows written row by row: memory and rate.
kestor_add_bench(bench_export bench_export.cpp)
target_link_libraries(bench_export PRIVATE kestor_office Qt6::Core)
