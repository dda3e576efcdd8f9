# How long Start takes to put the overlay on the screen: from the press on Start (sent through
# XTEST) to the moment the full-screen overlay is mapped, on the display it runs on. Run it
# through the end-to-end display script, with the environment to measure:
#
#   KESTROVA_BINARY=build/src/app/kestrova tests/support/with-display --pattern [--compositor=picom]
#       [--wm=xfwm4] -- build/bench/start_to_overlay_bench [RUNS]
if(TARGET PkgConfig::XCB_XTEST)
    add_executable(start_to_overlay_bench ${CMAKE_CURRENT_LIST_DIR}/start_to_overlay.cpp)
    target_link_libraries(start_to_overlay_bench PRIVATE kestrova_e2e_session PkgConfig::XCB
        PkgConfig::XCB_XTEST)
    kestrova_warnings(start_to_overlay_bench)
endif()
