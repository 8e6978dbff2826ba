* Un archivo de todo un poco: lo que se marca y lo que no
	INCLUDE	"rutinas.asm"
TAM	EQU	$10
CONT	EQUR	D7
INICIO	MOVE.L	#TAM,D0		; cuenta
BUCLE
	MOVE.B	#$2E, (A4)+
	MOVE.B	D1,(A0)+ * copia
	TRAP	#15  fin del programa
FIN:	TRAPV
ERR	ILLEGAL
Fin:	Rts
	DC.B	'Hola mundo',0
	MOVEQ.W	#1,D0
	SWAP.L	D0
	CLR.W
MOVE.L	D0,D1
	MOVEE	D0,D1
	ESCRIBE	D0
SUMA	MACRO
	ADD.\0	\1,\2
	MOVE	D0
	ENDM
	SUMA.W	D0,D1
	CPU	68020
	EXTB.L	D0
	CPU	68000
	EXTB.L	D0
	IF	TAM
	SIMHALT
	ENDIF
	DBRA	CONT,BUCLE
	CLR.W	D0 este es un comentario de varias palabras
	LEA	8(A6,D1.W),A0
	END	INICIO
