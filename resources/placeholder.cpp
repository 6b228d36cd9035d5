// Placeholder until the compiled resource script lands.
