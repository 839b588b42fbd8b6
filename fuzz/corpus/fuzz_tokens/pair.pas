unit a;
implementation
procedure Add;
begin
  Total := Total + Price * 2; // c
  Log('added', #13#10, $FF);
  { comment
  } x := 1..10;
end;
#!
procedure Put;
begin
  Sum := Sum + Price * 3;
  Log('put', #13#10, $FE);
  (* c *) x := 1..10;
end;
