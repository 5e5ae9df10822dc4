# The three models; each builds the model-sized code once.
set(QV_MODELS 5170 530 270)

# Compile definitions that select a model's configuration.
function(qv_use_model target model)
  target_compile_definitions(${target} PRIVATE QV_MODEL_HEADER="models/qv_${model}.h")
endfunction()

# qv_add_model_test(<name> MODELS <models...> SOURCES <files...> [LIBRARIES <libs...>])
# One GoogleTest program per model, <name>_<model>, linked with that model's
# downloader code (its entry renamed downloader_main) and registered with ctest.
function(qv_add_model_test name)
  cmake_parse_arguments(T "" "" "MODELS;SOURCES;LIBRARIES" ${ARGN})
  if(NOT T_MODELS)
    set(T_MODELS ${QV_MODELS})
  endif()
  foreach(model IN LISTS T_MODELS)
    set(target ${name}_${model})
    add_executable(${target} ${T_SOURCES})
    qv_use_model(${target} ${model})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/downloader ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE qv_entry_${model} qv_system_${model} ${T_LIBRARIES} GTest::gtest_main)
    gtest_discover_tests(${target} TEST_PREFIX "${model}." DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT ${QV_TEST_TIMEOUT})
  endforeach()
endfunction()
