# The object register's statement and counters over 100,000 objects.
kestor_add_bench(bench_register ${CMAKE_CURRENT_LIST_DIR}/bench_register.cpp)
target_link_libraries(bench_register PRIVATE kestor_objects kestor_schema Qt6::Core)
# The journal of attached documents over 20,000 documents of 5,000 objects.
kestor_add_bench(bench_docjournal ${CMAKE_CURRENT_LIST_DIR}/bench_docjournal.cpp)
target_link_libraries(bench_docjournal PRIVATE kestor_documents kestor_schema Qt6::Core)
# Reports 47 and 48 over a register list of 20,000 objects; the shared data
# generator of the reports over the register's list.
kestor_add_bench(bench_objectreports ${CMAKE_CURRENT_LIST_DIR}/bench_objectreports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listedobjects.cpp ${CMAKE_CURRENT_LIST_DIR}/listedobjects.h)
target_link_libraries(bench_objectreports PRIVATE kestor_objects kestor_schema Qt6::Core)
