# The three models; each builds the model-sized code once.
set(QV_MODELS 5170 530 270)

# Compile definitions that select a model's configuration.
function(qv_use_model target model)
  target_compile_definitions(${target} PRIVATE QV_MODEL_HEADER="models/qv_${model}.h")
endfunction()
