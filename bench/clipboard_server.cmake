# The memory of the background clipboard server while it serves a 4K picture.
add_executable(clipboard_server_bench ${CMAKE_CURRENT_LIST_DIR}/clipboard_server.cpp)
target_link_libraries(clipboard_server_bench PRIVATE kestrova_platform_clipboard kestrova_test_support Qt6::Gui)
kestrova_warnings(clipboard_server_bench)
