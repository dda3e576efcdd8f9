# How long saving a 4K screen picture takes, next to a plain write of as many bytes.
add_executable(save_bitmap_bench ${CMAKE_CURRENT_LIST_DIR}/save_bitmap.cpp)
target_link_libraries(save_bitmap_bench PRIVATE kestrova_platform_files)
kestrova_warnings(save_bitmap_bench)
# Printed with the figures: an unoptimised build measures the compiler, not the encoder.
target_compile_definitions(save_bitmap_bench PRIVATE
    KESTROVA_BENCH_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
