# How long reading a Wayland desktop takes, in process through the screen-copy protocol, next to
# grim writing PPM, in the same headless sway session. Run through the script next to it.
if(TARGET kestrova_platform_screen_wayland)
    add_executable(screen_copy_bench ${CMAKE_CURRENT_LIST_DIR}/screen_copy.cpp)
    target_link_libraries(screen_copy_bench PRIVATE kestrova_platform_screen_wayland)
    kestrova_warnings(screen_copy_bench)
endif()
