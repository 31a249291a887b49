# Administrative cases: the first free resolution number of a department-year
# and a move between the cases of a department on the case card.
if(TARGET kestor_adminpractice AND TARGET kestor_testapp)
  kestor_add_bench(bench_cases ${CMAKE_CURRENT_LIST_DIR}/bench_cases.cpp)
  target_link_libraries(bench_cases PRIVATE kestor_adminpractice kestor_testapp Qt6::Widgets)
endif()
