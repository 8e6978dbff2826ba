****************************************
* Programa de ejemplo: suma de una tabla *
****************************************
        ORG     $1000
START   MOVE.L  #TABLA,A0   ; puntero a la tabla
  CLR.L D0
MAINLOOP MOVE.B (A0)+,D1 ;siguiente	ADD.B	D1,D0
        CMP.L #FIN,A0
  BNE MAINLOOP
LOOP RTSwait nop ;espera
	; comentario solo
TABLA DC.B 1, 2, 3, 4, 5
MSG DC.B 'año',0 ;cadenaFIN
   * fin del programa
DATOS DC.W 1, 2 ;dos
    END START