// veldora.win inside the program. VELDORA_DATA_FILE (its path) comes from the build; the object
// is rebuilt whenever the file changes.
    .section .rodata.veldora_data, "a"
    .balign 16
    .globl veldora_data_start
    .type veldora_data_start, @object
veldora_data_start:
    .incbin VELDORA_DATA_FILE
veldora_data_end:
    .size veldora_data_start, veldora_data_end - veldora_data_start

    .balign 8
    .globl veldora_data_size
    .type veldora_data_size, @object
veldora_data_size:
    .quad veldora_data_end - veldora_data_start
    .size veldora_data_size, 8

    // No executable stack.
    .section .note.GNU-stack, "", @progbits
