# How much one mouse motion on a 4K overlay costs: the handler and the painting it causes, and
# how many pixels each motion repaints.
# The paint meter and the desktop pattern are the ones the tests use.
add_executable(overlay_motion_bench ${CMAKE_CURRENT_LIST_DIR}/overlay_motion.cpp)
target_link_libraries(overlay_motion_bench PRIVATE kestrova_app kestrova_test_support Qt6::Test Qt6::Widgets)
kestrova_warnings(overlay_motion_bench)
# Printed with the figures: an unoptimised build measures the compiler, not the program.
target_compile_definitions(overlay_motion_bench PRIVATE
    KESTROVA_BENCH_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
