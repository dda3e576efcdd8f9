# The long run of the generated overlay sequences: any number of captures from any seed, with the
# same checks as the widget test generated_sequences_test, and how many sequences a second run.
add_executable(overlay_sequences_bench ${CMAKE_CURRENT_LIST_DIR}/overlay_sequences.cpp)
target_link_libraries(overlay_sequences_bench PRIVATE kestrova_overlay_mouse_support)
kestrova_warnings(overlay_sequences_bench)
