# The embedded interpreter is the first Python 3 that can import numpy and pandas.

function(tavrik_has_data_packages result candidate)
    execute_process(COMMAND ${candidate} -c "import numpy, pandas" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

find_program(TAVRIK_PYTHON python3 VALIDATOR tavrik_has_data_packages REQUIRED DOC "The Python that vqzt embeds")
set(Python3_EXECUTABLE ${TAVRIK_PYTHON})
find_package(Python3 REQUIRED COMPONENTS Interpreter Development)
