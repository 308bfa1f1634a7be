// Depth only: the rasteriser writes it; there is no colour.
precision mediump float;
void main() {
}
