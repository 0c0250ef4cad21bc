# File 230: singer 7's own idle script, for the room of singer 7: the
# singer's own motion set 7 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 7
sound-load 1
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 4 0 -8
rotation 0 0 100 0
position 1 -2 0 -11
rotation 1 0 -50 0
motion 0 1 7 0
motion 1 0 0 0
expression 0 14
camera-eye 14 8 8
camera-target 4 4.5 -8
fade-in -1 0.5
wait 1
camera-eye-move 3 2 6.8 4
motion 0 1 8 0.3
part-shape-0 0 7
part-shape-1 0 2
expression 0 19
sound-play 1
wait 2
motion 0 1 9 0.3
mouth 0 7 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 130 0
motion 1 0 7 0.3
expression 0 10
mouth 0 8 0.2
wait 1.5
motion 0 1 10 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
