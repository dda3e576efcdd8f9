# How long saving a 4K screen picture takes in each format the name can ask for, through
# SavePicture and through a plain QImage::save.
add_executable(save_formats_bench ${CMAKE_CURRENT_LIST_DIR}/save_formats.cpp)
target_link_libraries(save_formats_bench PRIVATE kestrova_platform_files Qt6::Gui)
kestrova_warnings(save_formats_bench)
target_compile_definitions(save_formats_bench PRIVATE
    KESTROVA_BENCH_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
