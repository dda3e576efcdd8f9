# The whole program as a user drives it on an X display, timed on the X protocol (XTEST input,
# MapNotify on the root, pixel reads), with its memory in every state. run-end-to-end runs it.
if(TARGET PkgConfig::XCB_XTEST AND TARGET PkgConfig::XCB)
    add_executable(end_to_end_bench
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/main.cpp
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/Figures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/Floor.cpp
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/ProcessMemory.cpp
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/UserRun.cpp
        ${CMAKE_CURRENT_LIST_DIR}/end_to_end/XSession.cpp
    )
    target_link_libraries(end_to_end_bench PRIVATE PkgConfig::XCB_XTEST PkgConfig::XCB)
    kestrova_warnings(end_to_end_bench)
    # Printed with the figures: an unoptimised build measures the compiler, not the program.
    target_compile_definitions(end_to_end_bench PRIVATE
        KESTROVA_BENCH_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
endif()
