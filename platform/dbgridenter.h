#pragma once
// A grid whose line is written by each typed cell may lose its cursor and the focus when a cell's
// editor closes (the write re-reads the line under the editor). After Enter or Esc in an editor
// the grid takes both back; with `siguiente`, Enter then moves on to the next cell typed in.

class DbGrid;

void vuelva_tras_editar(DbGrid *grilla, bool siguiente);
// The next cell of the row that can be typed in, after the current one (none: it stays).
void siguiente_celda(DbGrid *grilla);
