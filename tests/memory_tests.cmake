# The in-process tests of the frame, the services and the chat window that run on the in-memory
# backend, in the Linux build and in the Windows build alike: written once against the platform
# interface (tests/support/input.h), paths relative to tests/.
set(hehe_memory_test_support
    support/input_memory.cpp
    support/memory_test_main.cpp
    support/test_definitions.cpp)

set(hehe_app_memory_tests
    app/event_dispatch_test.cpp
    app/event_loop_test.cpp
    app/fatal_error_test.cpp
    app/fatal_report_text_test.cpp
    app/frame_test.cpp
    app/key_codes_test.cpp
    app/load_window_test.cpp
    app/pretranslate_test.cpp
    app/tab_order_test.cpp
    app/text_test.cpp)

set(hehe_services_memory_tests
    services/date_time_test.cpp
    services/delay_test.cpp
    services/edit_and_focus_test.cpp
    services/message_box_test.cpp
    services/properties_test.cpp
    services/to_text_test.cpp)

set(hehe_chat_memory_tests
    chat/handlers_test.cpp
    chat/text_helpers_test.cpp
    chat/texts_test.cpp
    chat/window_definition_test.cpp)

# What happens when the window system fails: the Linux build runs these beside the contract suite
# (contract_memory_tests).
set(hehe_memory_failure_tests contract/memory_failures_test.cpp)
